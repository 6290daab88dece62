<?php return;
